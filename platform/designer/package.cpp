#include "platform/designer/package.h"

#include <dlfcn.h>
#include <unistd.h>

#include <deque>

namespace plat {

namespace {

// A deque, because push_back leaves references to its elements valid and LoadPackage hands such
// references out.
std::deque<TPackage>& Packages() {
  static std::deque<TPackage> list;
  return list;
}

std::string LoaderError(const std::string& fallback) {
  const char* e = dlerror();
  return e ? std::string(e) : fallback;
}

}  // namespace

const TPackage& LoadPackage(const std::string& path) {
  if (path.empty()) throw EPackageError("Cannot load package: no path given");
  dlerror();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) throw EPackageError("Cannot load package " + path + ": " + LoaderError("unknown error"));
  for (const TPackage& p : Packages())
    if (p.Handle == handle) {
      dlclose(handle);  // drops the reference this call added
      return p;
    }
  // Drops any pending text, so that a failed dlsym is reported with its own.
  dlerror();
  void* entry = dlsym(handle, kPackageEntry);
  if (!entry) {
    std::string why = LoaderError("symbol not found");
    dlclose(handle);
    throw EPackageError("Package " + path + " has no entry " + kPackageEntry + ": " + why);
  }
  // Listed before the entry runs: whatever it registered points into the
  // library, so it must never be unloaded, even when the entry fails.
  Packages().push_back(TPackage{path, handle});
  const TPackage& added = Packages().back();
  auto registerFn = reinterpret_cast<void (*)()>(entry);
  try {
    registerFn();
  } catch (const std::exception& e) {
    throw EPackageError("Package " + path + " failed to register: " + e.what());
  }
  return added;
}

const std::deque<TPackage>& LoadedPackages() { return Packages(); }

std::string ProgramPackageDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "lib";
  std::string exe(buf, static_cast<std::size_t>(n));
  std::string bin = exe.substr(0, exe.rfind('/'));
  const std::string prefix = bin.substr(0, bin.rfind('/'));
#ifdef LC_INSTALL_LIBDIR
  // An install keeps them in its library folder (lib/<multiarch> on Debian),
  // the build tree in lib.
  const std::string installed = prefix + "/" LC_INSTALL_LIBDIR;
  if (access(installed.c_str(), F_OK) == 0) return installed;
#endif
  return prefix + "/lib";
}

}  // namespace plat
