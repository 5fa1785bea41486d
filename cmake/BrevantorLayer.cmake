# The folders of the project are layers: each is a static library that links
# only the layers below it. A folder's headers are reachable only through its
# library: every folder gets an include root of its own in the build tree
# (build/layers/<folder>/<folder> holds a link to each header at the folder's
# top), and that root is a usage requirement of the folder's libraries. A file
# that includes a header of a layer its library does not link does not
# compile. Headers that only the folder itself uses live in <folder>/detail/:
# they are reachable only through a second root (build/layers-full/<folder>,
# a link to the whole folder) that the folder's own libraries and its tests
# use, so another folder that includes one does not compile either.
#
# brevantor_layer(<folder>
#     [UI_PATTERN <regex>]       sources matching it form brevantor_<folder>_ui
#     [LINKS <targets>...]       what the folder's library may use
#     [UI_LINKS <targets>...])   what its dialog and view library may use
#
# brevantor_<folder> holds the folder's other sources (an INTERFACE library
# when there are none). The dialog and view library links the plain one and
# is built only when BREVANTOR_UI is on.

# The public root: a directory of links to the folder's top-level headers,
# made again at every configure so that a header added or removed is seen.
function(brevantor_layer_root folder out)
    set(root ${PROJECT_BINARY_DIR}/layers/${folder})
    set(dir ${root}/${folder})
    if(IS_SYMLINK ${dir})
        file(REMOVE ${dir})  # a link to the whole folder, as older builds made it
    endif()
    file(MAKE_DIRECTORY ${dir})
    file(GLOB old_links ${dir}/*)
    foreach(link ${old_links})
        file(REMOVE ${link})
    endforeach()
    file(GLOB public_headers RELATIVE ${PROJECT_SOURCE_DIR}/${folder} CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header ${public_headers})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${dir}/${header} SYMBOLIC)
    endforeach()
    set(${out} ${root} PARENT_SCOPE)
endfunction()

# The full root, headers under detail/ included: for the folder's own
# libraries and its tests (brevantor_layer_full_root(<folder> <var>)).
function(brevantor_layer_full_root folder out)
    set(root ${PROJECT_BINARY_DIR}/layers-full/${folder})
    if(NOT EXISTS ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    set(${out} ${root} PARENT_SCOPE)
endfunction()

function(brevantor_layer folder)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "UI_PATTERN" "LINKS;UI_LINKS")
    brevantor_layer_root(${folder} root)
    brevantor_layer_full_root(${folder} full_root)
    file(GLOB all_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    # Headers under <folder>/detail/ are the folder's own: no other folder
    # includes them (its tests may).
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/detail/*.h)
    set(sources ${all_sources} ${headers})
    set(ui_sources)
    if(LAYER_UI_PATTERN)
        # A form's header goes with its source, so that moc runs on it in
        # the library that links the widgets.
        set(ui_sources ${sources})
        list(FILTER ui_sources INCLUDE REGEX "/(${LAYER_UI_PATTERN})\\.(cpp|h)$")
        list(FILTER sources EXCLUDE REGEX "/(${LAYER_UI_PATTERN})\\.(cpp|h)$")
    endif()
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")

    set(lib brevantor_${folder})
    if(compiled)
        add_library(${lib} STATIC ${sources})
        target_include_directories(${lib} PRIVATE ${full_root} PUBLIC ${root})
        target_link_libraries(${lib} PUBLIC ${LAYER_LINKS})
    else()
        add_library(${lib} INTERFACE ${sources})
        target_include_directories(${lib} INTERFACE ${root})
        target_link_libraries(${lib} INTERFACE ${LAYER_LINKS})
    endif()

    # Builds without widgets (BREVANTOR_UI off, the fuzz build) leave the
    # dialog and view library out.
    if(ui_sources AND BREVANTOR_UI)
        add_library(${lib}_ui STATIC ${ui_sources})
        target_include_directories(${lib}_ui PRIVATE ${full_root} PUBLIC ${root})
        target_link_libraries(${lib}_ui PUBLIC ${lib} ${LAYER_UI_LINKS})
    endif()
endfunction()
