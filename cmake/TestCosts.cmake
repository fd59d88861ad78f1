# Read by ctest after each folder's tests are listed: the tests that run longest, with their
# seconds on a two-core machine as their cost, so that a run without timings of an earlier run
# (a clean clone in CI) starts them first instead of leaving one of them to run alone at the end.
# Names of other folders' tests are passed over. After a run, ctest's own timings take over.
set_tests_properties(
  [=[RunPlayTest.TheWaitForTheEndOfAResetRefusesCommandsAndStopsThePlaybackTimers]=]
  PROPERTIES COST 190)
set_tests_properties(
  [=[CollisionPulseWindowTest.KeysMessagesAPasteFromAnotherProgramAndTheKindQuestion]=]
  [=[scale1.5.CollisionPulseWindowTest.KeysMessagesAPasteFromAnotherProgramAndTheKindQuestion]=]
  PROPERTIES COST 150)
set_tests_properties([=[HumanAndBoxScenesFuzzTest.DamagedScenesOfFiguresRigsAndBoxes]=] PROPERTIES COST 120)
set_tests_properties([=[DrawingReaderFuzz.MutantsOfTextsMeshesHatchesAndSolidsGiveASceneOrARefusal]=]
  PROPERTIES COST 110)
set_tests_properties([=[DrawingReaderFuzz.BinaryMutantsGiveASceneOrARefusal]=] PROPERTIES COST 60)
set_tests_properties([=[DrawingReaderFuzz.AsciiMutantsGiveASceneOrARefusal]=] PROPERTIES COST 40)
set_tests_properties([=[DraggerPartsFuzzTest.DamagedGeometryFiles]=] PROPERTIES COST 60)
set_tests_properties([=[DrawingReaderFuzz.MutantsOfTheBridgesDxfGiveASceneOrARefusal]=] PROPERTIES COST 25)
