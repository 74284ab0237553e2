# The rules and solution windows, their animated picture and the committed animation.
rivanelle_test(tst_forms tst_forms.cpp ManualClock.h)

# These write animations with giflib, built only with RIVANELLE_GIFLIB.
if(TARGET rivanelle_solution)
    rivanelle_test(tst_animator tst_animator.cpp ManualClock.h)
    target_link_libraries(tst_animator PRIVATE rivanelle_solution)

    rivanelle_test(tst_solution_gif tst_solution_gif.cpp)
    target_link_libraries(tst_solution_gif PRIVATE rivanelle_solution)
    # The same checks at twice the density, against the animation dense screens get.
    add_test(NAME tst_solution_gif_2x COMMAND tst_solution_gif)
    set_tests_properties(tst_solution_gif_2x PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_SCALE_FACTOR=2;${offscreen_fonts}"
                         LABELS ${unit_label})
endif()
