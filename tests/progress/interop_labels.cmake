# Run by CTest after the tests of tests_progress are discovered: the save-file
# tests against the runtime's own formatter carry the label "interop"
# (ctest -L interop runs them, ctest -LE interop leaves them out).
foreach(t PeerInterop.ThePeerMakesEachGoldenFileFromItsDescription
          PeerInterop.PeerReadsWhatWeWrite
          PeerInterop.WeReadWhatThePeerWrites
          PeerInterop.AShorterGraphOverALongerFileLeavesBytesWeIgnore
          PeerInterop.RecordsWithNullMembersAreShownAsTheyAreAndKeepWhatTheyHold)
  set_tests_properties(${t} PROPERTIES LABELS interop)
endforeach()
