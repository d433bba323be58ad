/*
 * Stands in for the program's system calls through the global g_tempsApi table. The constructor
 * saves the table and points its write, read, clock and append entries at the functions below, and
 * the destructor restores it. These functions take no context, so they reach the fake through
 * g_fake and the current run's result through g_result, which is set only while Run calls
 * RunVesparoTemps.
 */
#include "CommandLineTestSupport.h"

#include <cstring>

namespace {

CFakeTempsSystem* g_fake = nullptr;
TempsRunResult* g_result = nullptr;
size_t g_inputAt = 0;

bool Write(TempsStream stream, const char* utf8, size_t count) {
    (stream == TempsStream::kOutput ? g_result->output : g_result->errors).append(utf8, count);
    return true;
}

int64_t ReadInput(char* bytes, size_t size) {
    const std::string& input = g_fake->input;
    // Each read hands over the smallest of what remains, the caller's buffer size and inputPiece,
    // and returns 0 once the text is used up.
    size_t count = input.size() - g_inputAt;
    if (count > size) count = size;
    if (count > g_fake->inputPiece) count = g_fake->inputPiece;
    std::memcpy(bytes, input.data() + g_inputAt, count);
    g_inputAt += count;
    return int64_t(count);
}

void Now(int64_t* seconds, double* fraction) {
    *seconds = g_fake->nowSeconds;
    *fraction = g_fake->nowFraction;
}

bool AppendRecord(const char*, const char* line, const char** reason) {
    if (g_fake->appendFails) {
        *reason = "refus\xE9";
        return false;
    }
    g_fake->appended.push_back(line);
    return true;
}

}  // namespace

CFakeTempsSystem::CFakeTempsSystem() : m_saved(g_tempsApi) {
    g_fake = this;
    g_tempsApi.pfnWrite = Write;
    g_tempsApi.pfnReadInput = ReadInput;
    g_tempsApi.pfnNow = Now;
    g_tempsApi.pfnAppendRecord = AppendRecord;
}

CFakeTempsSystem::~CFakeTempsSystem() {
    g_tempsApi = m_saved;
    g_fake = nullptr;
}

TempsRunResult CFakeTempsSystem::Run(const std::vector<std::string>& arguments) {
    TempsRunResult result = {};
    g_result = &result;
    g_inputAt = 0;
    std::vector<const char*> argv = {"vesparo-temps"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    result.status = RunVesparoTemps(int(argv.size()), argv.data());
    g_result = nullptr;
    return result;
}
