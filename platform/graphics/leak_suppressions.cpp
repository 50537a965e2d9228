// fontconfig loses a few hundred bytes while it reads its configuration, once
// per process; its shutdown call cannot help, because pango's matching threads
// may still hold its caches at exit. libdbus, which SDL's video start-up
// opens, keeps its global state until a dbus_shutdown that a library must not
// call. The leak checker is told about those libraries so that our own leaks
// still show.
#if defined(__SANITIZE_ADDRESS__)
#define LC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LC_ASAN 1
#endif
#endif

#ifdef LC_ASAN
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
#endif
