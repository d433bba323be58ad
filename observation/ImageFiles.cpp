#include "observation/ImageFiles.h"

#include "conversion/ClipboardWriter.h"
#include "framework/SystemLibrary.h"

const ImageFileApi kSystemImageFileApi = {nullptr, &::DragQueryFileW, &::CreateFileW, &::ReadFile,
                                          &::CloseHandle};
ImageFileApi g_imageFileApi = kSystemImageFileApi;

namespace {

// The open dialog's filter: FITS images by their usual endings, then every file.
const wchar_t kImageFileFilter[] =
    L"Images FITS (*.fits;*.fit;*.fts)\0*.fits;*.fit;*.fts\0Tous les fichiers (*.*)\0*.*\0";

// The error box's caption and its first line, before the file's name.
const char kImageErrorCaption[] = "Erreur";
const char kImageErrorIntro[] = "L'image n'a pas pu \xEAtre lue :";

const char kMissingReason[] = "Le fichier n'existe pas (ou plus).";
const char kRefusedReason[] = "Le fichier est prot\xE9g\xE9 ou ouvert par un autre programme.";
const char kUnreadableReason[] = "Le fichier n'a pas pu \xEAtre lu.";

using GetOpenFileNameProc = BOOL(WINAPI*)(LPOPENFILENAMEW);

// GetOpenFileNameW of System32's comdlg32.dll, loaded at the first call and kept for the run; by
// its full path, so that no file of the program's or the working folder stands in for it.
GetOpenFileNameProc SystemGetOpenFileName() {
    static GetOpenFileNameProc s_pfn = nullptr;
    if (s_pfn == nullptr) {
        HMODULE library = AfxLoadSystemLibrary("comdlg32.dll");
        if (library == nullptr) return nullptr;
        s_pfn = reinterpret_cast<GetOpenFileNameProc>(
            reinterpret_cast<void*>(::GetProcAddress(library, "GetOpenFileNameW")));
    }
    return s_pfn;
}

// Appends a code page 1252 text to a wide one, within capacity characters (NUL included).
void AppendCp1252(wchar_t* out, size_t capacity, size_t* length, const char* text) {
    if (*length + 1 >= capacity) return;
    const int room = int(capacity - *length - 1);
    const int written = ::MultiByteToWideChar(kProgramTextCodePage, 0, text, -1, out + *length, room);
    // With -1 the count includes the NUL; on a text too long for the room nothing is kept.
    if (written > 0) *length += size_t(written - 1);
    out[*length] = L'\0';
}

void AppendWide(wchar_t* out, size_t capacity, size_t* length, const wchar_t* text) {
    for (; *text && *length + 1 < capacity; ++text) out[(*length)++] = *text;
    out[*length] = L'\0';
}

}  // namespace

bool ChooseImageFile(HWND owner, wchar_t* path) {
    GetOpenFileNameProc open = g_imageFileApi.pfnGetOpenFileNameW;
    if (open == nullptr) open = SystemGetOpenFileName();
    if (open == nullptr) return false;
    wchar_t chosen[kImagePathCapacity] = L"";
    OPENFILENAMEW request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = kImageFileFilter;
    request.nFilterIndex = 1;
    request.lpstrFile = chosen;
    request.nMaxFile = DWORD(kImagePathCapacity);
    request.lpstrTitle = L"Image FITS";
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    if (!open(&request)) return false;
    for (size_t i = 0; i < kImagePathCapacity; ++i) {
        path[i] = chosen[i];
        if (chosen[i] == L'\0') break;
    }
    path[kImagePathCapacity - 1] = L'\0';
    return true;
}

bool DroppedFileName(HDROP drop, wchar_t* path) {
    // The length first: a name that does not fit is refused rather than cut into another name.
    const UINT length = g_imageFileApi.pfnDragQueryFileW(drop, 0, nullptr, 0);
    if (length == 0 || length + 1 > kImagePathCapacity) return false;
    return g_imageFileApi.pfnDragQueryFileW(drop, 0, path, UINT(kImagePathCapacity)) == length;
}

CImageFile::~CImageFile() {
    if (m_hFile != INVALID_HANDLE_VALUE) g_imageFileApi.pfnCloseHandle(m_hFile);
}

bool CImageFile::Open(const wchar_t* path, const char** reason) {
    m_hFile = g_imageFileApi.pfnCreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile != INVALID_HANDLE_VALUE) return true;
    const DWORD error = ::GetLastError();
    *reason = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND     ? kMissingReason
              : error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? kRefusedReason
                                                                                 : kUnreadableReason;
    return false;
}

size_t CImageFile::Read(void* context, uint8_t* buffer, size_t size) {
    CImageFile* file = static_cast<CImageFile*>(context);
    size_t total = 0;
    // ReadFile may give less than asked before the end (a network share): ask again until the
    // end of the file, which gives 0.
    while (total < size) {
        DWORD got = 0;
        const DWORD ask = size - total > MAXDWORD ? MAXDWORD : DWORD(size - total);
        if (!g_imageFileApi.pfnReadFile(file->m_hFile, buffer + total, ask, &got, nullptr)) return size_t(-1);
        if (got == 0) break;
        total += got;
    }
    return total;
}

void ShowImageError(HWND owner, const wchar_t* path, const char* reason) {
    constexpr size_t kBoxTextCapacity = kImagePathCapacity + 512;
    wchar_t text[kBoxTextCapacity];
    size_t length = 0;
    text[0] = L'\0';
    AppendCp1252(text, kBoxTextCapacity, &length, kImageErrorIntro);
    AppendWide(text, kBoxTextCapacity, &length, L"\n");
    AppendWide(text, kBoxTextCapacity, &length, path);
    AppendWide(text, kBoxTextCapacity, &length, L"\n\n");
    AppendCp1252(text, kBoxTextCapacity, &length, reason);
    wchar_t caption[16];
    size_t captionLength = 0;
    caption[0] = L'\0';
    AppendCp1252(caption, sizeof caption / sizeof caption[0], &captionLength, kImageErrorCaption);
    ::MessageBoxW(owner, text, caption, MB_OK | MB_ICONERROR);
}
