// The system's side of vesparo-temps on Windows: the console or the files its streams are
// redirected to, the system clock, files by UTF-16 name, the expansion of * and ? (cmd leaves it
// to each program), and the report dialog's own log code for --append-to.
// The program's texts cross here from UTF-8 to what Windows takes: UTF-16 for a console
// (WriteConsoleW, whatever its code page), the console's code page for a redirected stream.
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "astro/CivilCalendar.h"
#include "commandline/TempsSystem.h"
#include "report/MeasurementLog.h"

namespace {

constexpr char kReasonNoMatch[] = "aucun fichier ne correspond \xE0 ce nom";
constexpr char kReasonBadName[] = "nom de fichier illisible";
constexpr char kReasonLog[] =
    "impossible d'y ajouter la ligne (fichier prot\xE9g\xE9, disque plein ou fichier tenu par un autre "
    "programme)";

std::wstring Wide(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], length);
    wide.resize(size_t(length - 1));
    return wide;
}

std::string Utf8(const std::wstring& wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return std::string();
    std::string utf8(size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &utf8[0], length, nullptr, nullptr);
    utf8.resize(size_t(length - 1));
    return utf8;
}

// The bytes of an unfinished UTF-8 character at the end of one write, kept for the next.
std::string g_pending[2];

bool WriteAll(HANDLE handle, const void* bytes, DWORD count) {
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, p, count, &written, nullptr) || written == 0) return false;
        p += written;
        count -= written;
    }
    return true;
}

bool Write(TempsStream stream, const char* utf8, size_t count) {
    std::string& pending = g_pending[stream == TempsStream::kOutput ? 0 : 1];
    pending.append(utf8, count);
    // Up to the last whole character: a character's lead byte and all its continuation bytes.
    size_t whole = pending.size();
    size_t back = 0;
    while (back < 3 && back < whole && (static_cast<unsigned char>(pending[whole - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back < whole) {
        const unsigned char lead = static_cast<unsigned char>(pending[whole - 1 - back]);
        const size_t needed = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        if (needed > back + 1) whole -= back + 1;
    }
    const std::string text = pending.substr(0, whole);
    pending.erase(0, whole);
    if (text.empty()) return true;
    HANDLE handle = GetStdHandle(stream == TempsStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    const std::wstring wide = Wide(text.c_str());
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), DWORD(wide.size()), &written, nullptr) != 0;
    }
    UINT codePage = GetConsoleOutputCP();
    if (codePage == 0) codePage = GetACP();
    const int length =
        WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    std::string bytes(size_t(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), &bytes[0], length, nullptr, nullptr);
    return WriteAll(handle, bytes.data(), DWORD(bytes.size()));
}

int64_t ReadInput(char* bytes, size_t size) {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD read = 0;
    if (!ReadFile(input, bytes, DWORD(size > 0x7FFFFFFF ? 0x7FFFFFFF : size), &read, nullptr)) {
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;  // a pipe whose writer ended
    }
    return int64_t(read);
}

void Now(int64_t* seconds, double* fraction) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const int64_t units = (int64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime) - kFileTimeOfUnixEpoch;
    int64_t whole = units / kFileTimeUnitsPerSecond;
    int64_t rest = units % kFileTimeUnitsPerSecond;
    if (rest < 0) {
        rest += kFileTimeUnitsPerSecond;
        whole -= 1;
    }
    *seconds = whole;
    *fraction = double(rest) / double(kFileTimeUnitsPerSecond);
}

intptr_t OpenFile(const char* name, const char** reason) {
    const std::wstring wide = Wide(name);
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        *reason = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kTempsReasonNoFile
                                                                                 : kTempsReasonNotReadable;
        return -1;
    }
    return reinterpret_cast<intptr_t>(file);
}

int64_t ReadFileBytes(intptr_t file, char* bytes, size_t size) {
    DWORD read = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(file), bytes, DWORD(size), &read, nullptr)) return -1;
    return int64_t(read);
}

void CloseFile(intptr_t file) { CloseHandle(reinterpret_cast<HANDLE>(file)); }

// A name with * or ? in its last part: the files of its folder that match, in name order.
int ExpandFileName(const char* name, void (*found)(const char*, void*), void* context, const char** reason) {
    const std::wstring pattern = Wide(name);
    if (pattern.empty()) {
        *reason = kReasonBadName;
        return 0;
    }
    const size_t folderEnd = pattern.find_last_of(L"\\/:");
    const std::wstring folder =
        folderEnd == std::wstring::npos ? std::wstring() : pattern.substr(0, folderEnd + 1);
    if (pattern.find_first_of(L"*?", folder.size()) == std::wstring::npos) {
        found(name, context);
        return 1;
    }
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                names.push_back(folder + entry.cFileName);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    if (names.empty()) {
        *reason = kReasonNoMatch;
        return 0;
    }
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return _wcsicmp(a.c_str(), b.c_str()) < 0;
    });
    for (const std::wstring& each : names) found(Utf8(each).c_str(), context);
    return int(names.size());
}

// The report dialog's log code names its file "mesures.txt"; here every file it opens (or
// removes, when it made it and could not fill it) is the one --append-to names, which may hold
// any character.
std::wstring g_logName;

HANDLE WINAPI CreateLogFile(LPCSTR, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                            DWORD disposition, DWORD flags, HANDLE templateFile) {
    return CreateFileW(g_logName.c_str(), access, share, security, disposition, flags, templateFile);
}

BOOL WINAPI DeleteLogFile(LPCSTR) { return DeleteFileW(g_logName.c_str()); }

bool AppendRecord(const char* name, const char* line, const char** reason) {
    g_logName = Wide(name);
    const MeasurementFileApi saved = g_measurementFileApi;
    g_measurementFileApi.pfnCreateFile = CreateLogFile;
    g_measurementFileApi.pfnDeleteFile = DeleteLogFile;
    const bool appended = AppendMeasurement(line);
    g_measurementFileApi = saved;
    if (!appended) *reason = kReasonLog;
    return appended;
}

}  // namespace

const TempsSystemApi kSystemTempsApi = {
    Write, ReadInput, Now, OpenFile, ReadFileBytes, CloseFile, ExpandFileName, AppendRecord,
};

TempsSystemApi g_tempsApi = kSystemTempsApi;
