// The three-dimensional controls switch must never load a CTL3D32.DLL planted in the working
// directory (the build copies one there).
#include <gtest/gtest.h>

#include "WinApp.h"

TEST(WinApp, ThreeDControlsNeverLoadAPlantedLibrary) {
    ASSERT_NE(::GetFileAttributesA("CTL3D32.DLL"), INVALID_FILE_ATTRIBUTES) << "the planted library is in place";
    ::DeleteFileA("planted-ctl3d-was-loaded");
    CWinApp app;
    app.Enable3dControls();  // outcome ignored by the program
    HMODULE loaded = ::GetModuleHandleA("CTL3D32.DLL");
    if (loaded) {
        EXPECT_EQ(::GetProcAddress(loaded, "PlantedMarker"), nullptr) << "the loaded library is the planted one";
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(loaded, path, MAX_PATH);
        char system[MAX_PATH] = "";
        ::GetSystemDirectoryA(system, MAX_PATH);
        EXPECT_EQ(::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, lstrlenA(system), system, -1), CSTR_EQUAL)
            << path;
    }
    EXPECT_EQ(::GetFileAttributesA("planted-ctl3d-was-loaded"), INVALID_FILE_ATTRIBUTES);
}
