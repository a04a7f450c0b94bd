# quillmark_font_packages(LIST_FILE OUT_VAR): the Debian packages of the report's fallback fonts,
# read from the font list the program compiles in (each font's line starts with its package).
function(quillmark_font_packages list_file out_var)
    file(STRINGS "${list_file}" font_lines REGEX "^fonts-")
    set(packages "")
    foreach(line IN LISTS font_lines)
        string(REGEX MATCH "^[^ ]+" package "${line}")
        list(APPEND packages "${package}")
    endforeach()
    list(REMOVE_DUPLICATES packages)
    set(${out_var} "${packages}" PARENT_SCOPE)
endfunction()
