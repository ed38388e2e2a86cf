# Copies every file of the page's folder (SRC) into the web build (DST), when it exists.
if(EXISTS "${SRC}")
  file(GLOB_RECURSE page_files RELATIVE "${SRC}" "${SRC}/*")
  foreach(f ${page_files})
    get_filename_component(dir "${DST}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${SRC}/${f}" "${DST}/${f}" ONLY_IF_DIFFERENT)
  endforeach()
endif()
