// vesparo-temps on Linux: the arguments arrive as the terminal typed them, in UTF-8.
#include <signal.h>

#include "commandline/TempsProgram.h"

int main(int argc, char** argv) {
    // Writing to a closed pipe ("vesparo-temps - <big | head") ends the output quietly through
    // the write's failure rather than the signal.
    signal(SIGPIPE, SIG_IGN);
    return RunVesparoTemps(argc, argv);
}
