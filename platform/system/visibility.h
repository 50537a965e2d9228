#pragma once
// Symbol visibility for the shared libraries of this project.
//
// Every library is compiled with -fvisibility=hidden and
// -fvisibility-inlines-hidden: only what carries its layer's export macro is
// part of the ABI that soname 1 promises to keep. The convention:
//
//  - Each layer (one folder, one library) has one header <folder>/<leaf>_export.h
//    defining one macro, e.g. LC_CONTROLS_API in platform/controls/controls_export.h.
//    A new layer copies one of them and changes the three names.
//  - Every class or struct declared at namespace scope in a public header takes
//    the macro between the keyword and the name:  class LC_CONTROLS_API TButton ...
//    (nested classes follow their enclosing class; class templates and classes
//    in `namespace detail` or an anonymous namespace take none).
//  - Every free function and every extern variable declared in a public header
//    and defined in a .cpp takes it in front:  LC_SYSTEM_API int StrToInt(...);
//    inline functions and templates take none.
//  - Helpers that no header declares stay in an anonymous namespace or `static`.
//  - The ctest Abi.exported_symbols fails on an exported symbol no public header
//    declares, and on any change of the exported symbols against
//    packaging/debian/liblitcalendars1.symbols: after a deliberate change of the
//    public API run `./run symbols` and commit the updated file (after a merge
//    conflict in it, take either side and run it again). Removing a symbol
//    breaks the ABI and needs a new soname.
//
// LC_BUILDING_<LAYER> is defined while that layer's own sources compile;
// LC_STATIC when the libraries are built static (BUILD_SHARED_LIBS=OFF), for
// them and for everything that links them.
#if defined(LC_STATIC)
#define LC_DECL_EXPORT
#define LC_DECL_IMPORT
#elif defined(_WIN32)
#define LC_DECL_EXPORT __declspec(dllexport)
#define LC_DECL_IMPORT __declspec(dllimport)
#else
/// Marks a declaration as exported from the library being built.
#define LC_DECL_EXPORT __attribute__((visibility("default")))
/// Marks a declaration as imported from a shared library.
#define LC_DECL_IMPORT __attribute__((visibility("default")))
#endif
