# How the program's libraries are declared, and the record the layering test reads.
#
# The program is in tiers: core/ (standard C++ and zlib), graphics/ (the backends on Qt Gui)
# and window/ (Qt Widgets), with cli/ and main/ beside them. Sources include headers by their
# folder ("model/exon.h"), so every library publishes the root of its tier (core/, graphics/,
# window/; the source root for a folder beside them) as its include path; which folders a
# folder may include is stated by the library's links alone. tests/layering checks the two
# against each other, and what each tier may use.

# The include root of the folder being declared: its tier's folder, or the source root.
function(quorvel_include_root out)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX MATCH "^(core|graphics|window)/" tier "${folder}")
    if(tier)
        set(${out} ${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1} PARENT_SCOPE)
    else()
        set(${out} ${PROJECT_SOURCE_DIR} PARENT_SCOPE)
    endif()
endfunction()

# quorvel_add_library(NAME [INTERFACE] sources...): a static library (or a header-only one)
# of the folder it is declared in.
function(quorvel_add_library name)
    quorvel_include_root(root)
    if(ARGV1 STREQUAL "INTERFACE")
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE $<BUILD_INTERFACE:${root}>)
    else()
        add_library(${name} STATIC ${ARGN})
        target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${root}>)
    endif()
    set_property(GLOBAL APPEND PROPERTY QUORVEL_LAYERED_TARGETS ${name})
endfunction()

# Registers an executable of the program for the layering test.
function(quorvel_layered_target name)
    set_property(GLOBAL APPEND PROPERTY QUORVEL_LAYERED_TARGETS ${name})
endfunction()

# Writes, for every registered target, its folder, the name its headers are included by
# (the folder's last part), its tier, the Qt modules it links, and the names of the folders
# of the registered targets it links: all of them (which its sources may include) and the
# public ones (which its headers may include). Folders left out of this build (the window's,
# or all but the core's) are named after UNBUILT; includes of them are not checked here but
# in the full build.
function(quorvel_write_layering file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "UNBUILT")
    get_property(targets GLOBAL PROPERTY QUORVEL_LAYERED_TARGETS)
    foreach(target ${targets})
        get_target_property(dir ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
        set(folder_of_${target} ${folder})
        get_filename_component(name_of_${target} ${folder} NAME)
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
        set(qt "")
        foreach(kind all public)
            set(linked "")
            foreach(lib ${${kind}})
                if(DEFINED folder_of_${lib})
                    list(APPEND linked ${name_of_${lib}})
                elseif(lib MATCHES "^Qt6::(.*)$")
                    list(APPEND qt ${CMAKE_MATCH_1})
                endif()
            endforeach()
            string(APPEND text "set(${kind}_${folder} \"${linked}\")\n")
        endforeach()
        list(REMOVE_DUPLICATES qt)
        string(REGEX MATCH "^(core|graphics|window)/" tier "${folder}")
        if(NOT tier)
            set(CMAKE_MATCH_1 ${folder})
        endif()
        string(APPEND text "set(target_${folder} ${target})\n")
        string(APPEND text "set(name_${folder} ${name_of_${target}})\n")
        string(APPEND text "set(tier_${name_of_${target}} ${CMAKE_MATCH_1})\n")
        string(APPEND text "set(qt_${folder} \"${qt}\")\n")
    endforeach()
    string(APPEND text "set(folders \"${folders}\")\n")
    string(APPEND text "set(unbuilt \"${arg_UNBUILT}\")\n")
    file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()
