# The launcher's sources, as absolute paths: written here once for its own build
# (CMakeLists.txt beside this file) and for the fuzz build (tests/fuzz), a project of its own.
set(LAUNCH_SOURCES main.cpp options.cpp control.cpp rungame.cpp device.cpp cfgcheck.cpp mouse.cpp
    wheel.cpp cfgread.cpp sensitivity.cpp carry.cpp prompt.cpp resident/aftergame.cpp
    resident/handler.cpp)
list(TRANSFORM LAUNCH_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
