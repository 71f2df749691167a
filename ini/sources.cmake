# The INI module's sources, as absolute paths: written here once for its own builds
# (CMakeLists.txt beside this file) and for the fuzz build (tests/fuzz), a project of its own.
set(INI_SOURCES ini_shared.cpp ini_read.cpp ini_write.cpp)
list(TRANSFORM INI_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
