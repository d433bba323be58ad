// The program's own global operator new and operator delete, over malloc and free.
//
// The program never throws and never catches: it is built without exceptions, and a failed
// allocation is a null result that the caller checks, as the nothrow forms promise. The
// standard library's operators would keep the exception runtime in the program (its nothrow
// operator new is written with try/catch around the throwing one), and with it the demangler
// and much of the library: these replace every form the program uses, and each simply gives
// null when memory runs out. The plain forms behave the same; the program is compiled with
// -fcheck-new, so a new-expression checks the result before constructing anything in it.
//
// This file is linked into the executable as an object file (not from a library), so the
// linker takes these definitions before it ever looks at the standard library's.
#include <cstdlib>
#include <new>

namespace {

// malloc(0) may give null; operator new must give a distinct pointer even for zero bytes.
void* Allocate(std::size_t size) noexcept { return std::malloc(size ? size : 1); }

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
