// package_probe.exe: reads, through Windows' own interfaces, what the installer test must see of
// an installed Vesparo!. Run under Wine by tests/package/run.sh; prints "key=value" lines (texts
// as their code page 1252 bytes) and exits 0, or prints why it could not and exits 1.
//
//   package_probe link FILE.lnk      target=, workdir=, description= of a shortcut (IShellLinkA)
//   package_probe version FILE.exe   the fixed version, the translation and the French strings
//   package_probe products {UPGRADE-CODE}
//                                    one line per installed product of that upgrade code:
//                                    product={code} version=X.Y.Z
#include <windows.h>
#include <msi.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

int Fail(const char* what) {
    std::printf("error=%s\n", what);
    return 1;
}

int PrintLink(const char* path) {
    if (FAILED(CoInitialize(nullptr))) return Fail("CoInitialize");
    IShellLinkA* link = nullptr;
    IPersistFile* file = nullptr;
    int result = 1;
    WCHAR widePath[MAX_PATH];
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link)))) {
        result = Fail("CoCreateInstance(ShellLink)");
    } else if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        result = Fail("IPersistFile");
    } else if (!MultiByteToWideChar(CP_ACP, 0, path, -1, widePath, MAX_PATH) ||
               FAILED(file->Load(widePath, STGM_READ))) {
        result = Fail("Load");
    } else {
        char target[MAX_PATH] = "", workdir[MAX_PATH] = "", description[INFOTIPSIZE] = "";
        // SLGP_RAWPATH: the path as stored, environment strings and all, not a resolved guess.
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetWorkingDirectory(workdir, MAX_PATH);
        link->GetDescription(description, INFOTIPSIZE);
        std::printf("target=%s\nworkdir=%s\ndescription=%s\n", target, workdir, description);
        result = 0;
    }
    if (file) file->Release();
    if (link) link->Release();
    CoUninitialize();
    return result;
}

int PrintVersion(const char* path) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return Fail("no version information");
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data())) return Fail("GetFileVersionInfoA");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) ||
        length < sizeof *fixed || fixed->dwSignature != 0xFEEF04BD)
        return Fail("no fixed version");
    auto field = [](DWORD word, bool high) {
        return static_cast<unsigned>(high ? HIWORD(word) : LOWORD(word));
    };
    std::printf("file=%u.%u.%u.%u\nproduct=%u.%u.%u.%u\nfiletype=%lu\n", field(fixed->dwFileVersionMS, true),
                field(fixed->dwFileVersionMS, false), field(fixed->dwFileVersionLS, true),
                field(fixed->dwFileVersionLS, false), field(fixed->dwProductVersionMS, true),
                field(fixed->dwProductVersionMS, false), field(fixed->dwProductVersionLS, true),
                field(fixed->dwProductVersionLS, false), static_cast<unsigned long>(fixed->dwFileType));

    // The first translation names the string block that Explorer shows.
    WORD* translation = nullptr;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &length) ||
        length < 4)
        return Fail("no translation");
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
    std::printf("translation=%04x%04x\n", translation[0], translation[1]);
    static const char* const kNames[] = {"ProductName", "FileDescription",  "FileVersion", "ProductVersion",
                                         "CompanyName", "OriginalFilename", "Comments"};
    for (const char* name : kNames) {
        char query[128];
        std::snprintf(query, sizeof query, "%s%s", prefix, name);
        char* value = nullptr;
        if (VerQueryValueA(block.data(), query, reinterpret_cast<void**>(&value), &length) && value)
            std::printf("%s=%s\n", name, value);
        else std::printf("%s=<none>\n", name);
    }
    return 0;
}

int PrintProducts(const char* upgradeCode) {
    char product[39];
    for (DWORD index = 0; MsiEnumRelatedProductsA(upgradeCode, 0, index, product) == ERROR_SUCCESS; ++index) {
        char version[64] = "";
        DWORD length = sizeof version;
        MsiGetProductInfoA(product, INSTALLPROPERTY_VERSIONSTRING, version, &length);
        std::printf("product=%s version=%s\n", product, version);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "link") == 0) return PrintLink(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "version") == 0) return PrintVersion(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "products") == 0) return PrintProducts(argv[2]);
    std::fprintf(stderr, "usage: package_probe link FILE.lnk | version FILE.exe | products {CODE}\n");
    return 2;
}
