# How the program's libraries are declared, and the record the layering test reads.
#
# Sources include headers by their folder ("model/exon.h"), so every library publishes the
# source root as its include path; which folders a folder may include is stated by the
# library's links alone. tests/layering checks the two against each other.

# quorvel_add_library(NAME [INTERFACE] sources...): a static library (or a header-only one)
# of the folder it is declared in.
function(quorvel_add_library name)
    if(ARGV1 STREQUAL "INTERFACE")
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    else()
        add_library(${name} STATIC ${ARGN})
        target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>)
    endif()
    set_property(GLOBAL APPEND PROPERTY QUORVEL_LAYERED_TARGETS ${name})
endfunction()

# Registers an executable of the program for the layering test.
function(quorvel_layered_target name)
    set_property(GLOBAL APPEND PROPERTY QUORVEL_LAYERED_TARGETS ${name})
endfunction()

# Writes, for every registered target, its folder and the folders of the registered targets
# it links: all of them (which its sources may include) and the public ones (which its
# headers may include). Folders left out of this build (the window's, in a core-only build)
# are named after UNBUILT; includes of them are not checked here but in the full build.
function(quorvel_write_layering file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "UNBUILT")
    get_property(targets GLOBAL PROPERTY QUORVEL_LAYERED_TARGETS)
    foreach(target ${targets})
        get_target_property(dir ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
        set(folder_of_${target} ${folder})
    endforeach()
    set(text "# Written by CMake: the folders and the link edges of the program's targets.\n")
    set(folders "")
    foreach(target ${targets})
        set(folder ${folder_of_${target}})
        list(APPEND folders ${folder})
        get_target_property(type ${target} TYPE)
        set(all "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(all ${target} LINK_LIBRARIES)
        endif()
        get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
        foreach(kind all public)
            set(linked "")
            foreach(lib ${${kind}})
                if(DEFINED folder_of_${lib})
                    list(APPEND linked ${folder_of_${lib}})
                endif()
            endforeach()
            string(APPEND text "set(${kind}_${folder} \"${linked}\")\n")
        endforeach()
        string(APPEND text "set(target_${folder} ${target})\n")
    endforeach()
    string(APPEND text "set(folders \"${folders}\")\n")
    string(APPEND text "set(unbuilt \"${arg_UNBUILT}\")\n")
    file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()
