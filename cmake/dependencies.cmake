# The libraries the layers build on, all found through pkg-config. The installed
# package file repeats the same list (cmake/LitCalendarsConfig.cmake.in).
find_package(PkgConfig REQUIRED)
set(LC_PKG_MODULES
  "ICU:icu-uc icu-i18n"
  "PIXMAN:pixman-1"
  "CAIRO:cairo"
  "PANGO:pangocairo pangoft2 fontconfig"
  "SQLITE:sqlite3"
  "PQ:libpq"
  "SDL2:sdl2"
  "X11:x11"
  "ATK:atk atk-bridge-2.0 gio-2.0")
foreach(entry ${LC_PKG_MODULES})
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 prefix)
  list(GET parts 1 modules)
  separate_arguments(modules)
  pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET GLOBAL ${modules})
  list(APPEND LC_SYSTEM_TARGETS PkgConfig::${prefix})
endforeach()
# The project's own tests, benchmarks and fuzz targets also call the system
# libraries directly (to set up a database, a window, a locale).
