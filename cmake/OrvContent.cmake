# The sample data: every build makes bin/data and bin/localization, the two resource groups
# the program opens beside its executable. Whatever writes there is part of the target
# orv_data, which runs by default, and joins it in one of two ways:
#
#   orv_content(SOURCE GROUP): the hand-written files below content/SOURCE are copied into
#     bin/GROUP, keeping their folders; a file changed or added is copied at the next build.
#   orv_data_step(TARGET): a custom target that writes generated files into bin/GROUP (a
#     program of tools/ run through add_custom_command) becomes part of orv_data.
#
# Folder names are lower case throughout: resource names keep the folders' letter case, and
# shaders look up lower-cased texture names.
add_custom_target(orv_data ALL)

function(orv_content source group)
  set(from ${CMAKE_SOURCE_DIR}/content/${source})
  set(to ${CMAKE_BINARY_DIR}/bin/${group})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${from} ${from}/*)
  set(outputs)
  foreach(file IN LISTS files)
    get_filename_component(folder ${to}/${file} DIRECTORY)
    add_custom_command(
      OUTPUT ${to}/${file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -E copy ${from}/${file} ${to}/${file}
      DEPENDS ${from}/${file}
      VERBATIM)
    list(APPEND outputs ${to}/${file})
  endforeach()
  string(MAKE_C_IDENTIFIER "content_${source}_to_${group}" target)
  add_custom_target(${target} DEPENDS ${outputs})
  add_dependencies(orv_data ${target})
endfunction()

function(orv_data_step target)
  add_dependencies(orv_data ${target})
endfunction()
