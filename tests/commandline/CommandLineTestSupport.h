// Runs vesparo-temps in the test's process, with what it reads and writes held in memory: its
// output and error streams captured, standard input fed from a text in pieces of a chosen size,
// the clock fixed, and the measurement log's append recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commandline/TempsProgram.h"
#include "commandline/TempsSystem.h"

struct TempsRunResult {
    int status;
    std::string output;
    std::string errors;
};

class CFakeTempsSystem {
public:
    CFakeTempsSystem();
    ~CFakeTempsSystem();
    // Runs the program on these arguments (the program's name is added in front).
    TempsRunResult Run(const std::vector<std::string>& arguments);

    std::string input;       // standard input
    size_t inputPiece = 7;   // bytes handed at each read: lines arrive cut anywhere
    int64_t nowSeconds = 0;  // the clock
    double nowFraction = 0;
    std::vector<std::string> appended;  // records appended, one per call
    bool appendFails = false;

private:
    TempsSystemApi m_saved;
};
