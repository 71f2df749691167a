# Cross-building for real-mode MS-DOS with the host g++ in -m16 mode: the objects are 32-bit
# code with size prefixes, linked by our own script into a flat .COM based at 0x100.
set(DOS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/dos)
file(MAKE_DIRECTORY ${DOS_OUTPUT_DIR})

execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include
                OUTPUT_VARIABLE DOS_GCC_INCLUDE OUTPUT_STRIP_TRAILING_WHITESPACE)

set(DOS_COMMON_FLAGS
    -m16 -march=i386 -ffreestanding -fno-pic -fno-pie -fno-stack-protector
    -fno-asynchronous-unwind-tables -fno-builtin -nostdinc -Os -Wall -Wextra
    # Resident code costs the game memory and the handler's path runs on every input poll:
    # drop unused code, keep the stack frames 4-byte aligned (the 16-byte default wastes
    # private stack) and spend no instructions on frame pointers.  One section per function
    # also lets a linker script pick what is released before a child runs.  Arrays keep the
    # alignment of their elements, not that of a cache line.
    -ffunction-sections -fdata-sections -mpreferred-stack-boundary=2 -fomit-frame-pointer
    -malign-data=abi)
set(DOS_CXX_FLAGS -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit)

# A static library of DOS objects.  Its sources see the DOS platform headers (dos/include)
# instead of the host C library's.
function(add_dos_library name)
    add_library(${name} STATIC ${ARGN})
    target_compile_options(${name} PRIVATE ${DOS_COMMON_FLAGS}
                           $<$<COMPILE_LANGUAGE:CXX>:${DOS_CXX_FLAGS}>)
    target_include_directories(${name} SYSTEM BEFORE PUBLIC ${CMAKE_SOURCE_DIR}/dos/include)
    target_include_directories(${name} SYSTEM PRIVATE ${DOS_GCC_INCLUDE})
endfunction()

# add_dos_program(NAME SOURCES src... [LIBRARIES lib...] [HEAP_SIZE bytes] [STACK_SIZE bytes]
#                 [LAYOUT file])
# Builds dos/NAME.COM and keeps the linked ELF beside it (dos/NAME.elf) for its symbols.
# LAYOUT names the program's own linker script, which gives it a transient part (see
# dos/com.ld): what it selects is given back to DOS before the first child runs.  Such a
# program's ELF keeps its relocations, so that a test can prove that nothing running after
# that point refers to the released part.
function(add_dos_program name)
    cmake_parse_arguments(P "" "HEAP_SIZE;STACK_SIZE;LAYOUT" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT P_HEAP_SIZE)
        set(P_HEAP_SIZE 4096)
    endif()
    if(NOT P_STACK_SIZE)
        set(P_STACK_SIZE 4096)
    endif()
    set(scripts ${CMAKE_SOURCE_DIR}/dos/com.ld)
    set(script_options -Wl,-T,${CMAKE_SOURCE_DIR}/dos/com.ld)
    if(P_LAYOUT)
        get_filename_component(transient ${P_LAYOUT} ABSOLUTE)
        # First: where two scripts' patterns match a section, the earlier one takes it.
        list(PREPEND scripts ${transient})
        list(PREPEND script_options -Wl,-T,${transient})
        list(APPEND script_options -Wl,--emit-relocs)
    endif()
    set(elf ${name}_elf)
    add_executable(${elf} ${P_SOURCES})
    target_compile_options(${elf} PRIVATE ${DOS_COMMON_FLAGS}
                           $<$<COMPILE_LANGUAGE:CXX>:${DOS_CXX_FLAGS}>)
    target_include_directories(${elf} SYSTEM BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/dos/include)
    target_include_directories(${elf} SYSTEM PRIVATE ${DOS_GCC_INCLUDE})
    # The runtime goes last so that the modules' references to it resolve.
    target_link_libraries(${elf} PRIVATE ${P_LIBRARIES} dosrt dosrt_resident)
    target_link_options(${elf} PRIVATE -m16 -nostdlib -static -no-pie -Wl,--nmagic
                        -Wl,--no-warn-rwx-segments -Wl,-z,noexecstack -Wl,--build-id=none
                        -Wl,--gc-sections -Wl,--defsym=__heap_size=${P_HEAP_SIZE}
                        -Wl,--defsym=__stack_size=${P_STACK_SIZE}
                        ${script_options} -Wl,-Map,${DOS_OUTPUT_DIR}/${name}.map)
    set_target_properties(${elf} PROPERTIES OUTPUT_NAME ${name}.elf
                          RUNTIME_OUTPUT_DIRECTORY ${DOS_OUTPUT_DIR}
                          LINK_DEPENDS "${scripts}")
    add_custom_command(TARGET ${elf} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} -O binary ${DOS_OUTPUT_DIR}/${name}.elf
                               ${DOS_OUTPUT_DIR}/${name}.COM
                       COMMENT "Making ${name}.COM")
    add_custom_target(${name} ALL DEPENDS ${elf})
endfunction()
