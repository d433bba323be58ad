// The three-dimensional controls switch must never load a CTL3D32.DLL planted in the working
// directory (the build copies one there), and keeps a library loaded only while it is in use.
#include <gtest/gtest.h>

#include <string>

#include "WinApp.h"

TEST(WinApp, ThreeDControlsNeverLoadAPlantedLibrary) {
    ASSERT_NE(::GetFileAttributesA("CTL3D32.DLL"), INVALID_FILE_ATTRIBUTES)
        << "the planted library is in place";
    ::DeleteFileA("planted-ctl3d-was-loaded");
    CWinApp app;
    app.Enable3dControls();  // outcome ignored by the program
    HMODULE loaded = ::GetModuleHandleA("CTL3D32.DLL");
    if (loaded) {
        EXPECT_EQ(::GetProcAddress(loaded, "PlantedMarker"), nullptr)
            << "the loaded library is the planted one";
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(loaded, path, MAX_PATH);
        char system[MAX_PATH] = "";
        ::GetSystemDirectoryA(system, MAX_PATH);
        EXPECT_EQ(::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, lstrlenA(system), system, -1),
                  CSTR_EQUAL)
            << path;
    }
    EXPECT_EQ(::GetFileAttributesA("planted-ctl3d-was-loaded"), INVALID_FILE_ATTRIBUTES);
}

// The full path of a stand-in library the build copied into the working directory.
std::string StandIn(const char* name) {
    char path[MAX_PATH] = "";
    ::GetFullPathNameA(name, MAX_PATH, path, nullptr);
    return path;
}

TEST(WinApp, ThreeDControlsLibraryStaysLoadedOnlyWhenItTookTheRegistration) {
    const struct {
        const char* file;
        BOOL registered;
    } cases[] = {
        {"ctl3d_accepts.dll", TRUE},
        {"ctl3d_refuses.dll", FALSE},     // Ctl3dRegister says no
        {"ctl3d_incomplete.dll", FALSE},  // no Ctl3dAutoSubclass
    };
    for (const auto& c : cases) {
        const std::string path = StandIn(c.file);
        ASSERT_NE(::GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
        ASSERT_EQ(::GetModuleHandleA(path.c_str()), nullptr) << c.file << " loaded before the test";
        EXPECT_EQ(AfxRegister3dControls(path.c_str()), c.registered) << c.file;
        EXPECT_EQ(::GetModuleHandleA(path.c_str()) != nullptr, c.registered != FALSE)
            << c.file << (c.registered ? ": released while in use" : ": kept loaded though unused");
    }
    EXPECT_FALSE(AfxRegister3dControls(StandIn("no-such-ctl3d.dll").c_str()));
}
