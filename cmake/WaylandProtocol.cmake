# Client code for a Wayland protocol from wayland-protocols, generated into the build tree and added to target.
find_program(WAYLAND_SCANNER wayland-scanner REQUIRED)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)

function(orvalde_wayland_protocol target xml)
  set(source ${WAYLAND_PROTOCOLS_DIR}/${xml})
  get_filename_component(name ${xml} NAME_WE)
  set(out ${CMAKE_BINARY_DIR}/generated/wayland)
  add_custom_command(
    OUTPUT ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${WAYLAND_SCANNER} client-header ${source} ${out}/${name}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${source} ${out}/${name}-protocol.c
    DEPENDS ${source})
  target_sources(${target} PRIVATE ${out}/${name}-client-protocol.h ${out}/${name}-protocol.c)
  target_include_directories(${target} PRIVATE ${out})
endfunction()
