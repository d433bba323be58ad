// vesparo-temps.exe: a console program. Its arguments are read in UTF-16, as Windows holds them
// whatever the console's and the system's code pages, and handed on in UTF-8.
#include <windows.h>

#include <string>
#include <vector>

#include "commandline/TempsProgram.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(length > 0 ? size_t(length) : 1, '\0');
        if (length > 0) WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, &utf8[0], length, nullptr, nullptr);
        utf8.resize(utf8.size() - 1);
        arguments.push_back(utf8);
    }
    std::vector<const char*> pointers;
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    return RunVesparoTemps(argc, pointers.data());
}
