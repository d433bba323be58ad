// Reading and writing a whole file as bytes, for the tests of the files the program keeps in its
// working directory ("./info.ini", "mesures.txt").
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The file's bytes; empty when it cannot be read.
inline std::string ReadFileBytes(const char* name) {
    std::string bytes;
    if (FILE* f = std::fopen(name, "rb")) {
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// Replaces the file with exactly these bytes.
inline void WriteFileBytes(const char* name, const std::string& bytes) {
    FILE* f = std::fopen(name, "wb");
    ASSERT_NE(f, nullptr) << name;
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size()) << name;
    std::fclose(f);
}
