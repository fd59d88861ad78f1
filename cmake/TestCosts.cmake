# Read by ctest after each folder's tests are listed: the tests that run longest, with their
# seconds on a two-core machine as their cost, so that a run without timings of an earlier run
# (a clean clone in CI) starts them first instead of leaving one of them to run alone at the end.
# Names of other folders' tests are passed over. After a run, ctest's own timings take over.
# The figures: the two-core run of scripts/measure-ci (scripts/README.md); a test that comes to
# take more than about ten seconds there belongs here.
set_tests_properties(
  [=[VideoCreatorX11.PlayRecordsTheDefaultVideoWhichIsReplayedInTheWindow]=]
  [=[scale1.5.VideoCreatorX11.PlayRecordsTheDefaultVideoWhichIsReplayedInTheWindow]=]
  PROPERTIES COST 45)
set_tests_properties(
  [=[FactoryWindowsHelpTest.TheVehicleEditors]=]
  [=[FactoryWindowsHelpTest.TheEventSetUp]=]
  PROPERTIES COST 40)
set_tests_properties(
  [=[PlacingWindow.TypedValuesAreCheckedInOrderAndStoredOnApply]=]
  [=[scale1.5.PlacingWindow.TypedValuesAreCheckedInOrderAndStoredOnApply]=]
  PROPERTIES COST 22)
set_tests_properties(
  [=[ModelFilesFuzzTest.MaterialFiles]=]
  [=[ResourcesFuzzTest.LanguageFile]=]
  [=[DrawingReaderFuzz.MutantsOfTextsMeshesHatchesAndSolidsGiveASceneOrARefusal]=]
  [=[AppFilesFuzz.WaitsOnACalculationMethod]=]
  [=[DraggerPartsFuzzTest.DamagedGeometryFiles]=]
  [=[DrawingReaderFuzz.BinaryMutantsGiveASceneOrARefusal]=]
  [=[MethodKilledAtRandom.ReceiveThreadEndsAndStopReturnsWithOneMessage]=]
  [=[NewEventEndToEnd.FromAnEmptyCaseToAPlayedEventSavedAndReopened]=]
  [=[VideoRecorder.EachCompressorAndSizeAsFfprobeSeesIt]=]
  [=[VideoCreatorReadOnlyRootX11.RecordingsGoToTheUsersFolderUnderTheNameVideoSetupGives]=]
  [=[scale1.5.VideoCreatorReadOnlyRootX11.RecordingsGoToTheUsersFolderUnderTheNameVideoSetupGives]=]
  [=[ResultsRoadX11.ARunItsReportsPrintVideoAndTheCaseSavedAndOpenedAgain]=]
  [=[scale1.5.ResultsRoadX11.ARunItsReportsPrintVideoAndTheCaseSavedAndOpenedAgain]=]
  [=[ResourcesFuzzTest.EnumerationHeaders]=]
  [=[KitScenesFuzzTest.DamagedScenesNamingOurClasses]=]
  [=[scale1.5.MethodOptionDialogsOnTheXServer.EveryMethodDialogSetsItsOptionsForTheMethod]=]
  [=[ResultWindowsFuzz.ADamagedCaseLeavesTheOpenCaseAsItWas]=]
  [=[DrawingReaderFuzz.MutantsOfTheBridgesDxfGiveASceneOrARefusal]=]
  PROPERTIES COST 12)
set_tests_properties(
  [=[ProcessLinkFuzzTest.MutatedChunkStreamsThroughALink]=]
  [=[HumanAndBoxScenesFuzzTest.DamagedScenesOfFiguresRigsAndBoxes]=]
  [=[VideoCreatorX11.TwoEventsShareACarThatIsHandedOverAtTheTypedShift]=]
  [=[scale1.5.VideoCreatorX11.TwoEventsShareACarThatIsHandedOverAtTheTypedShift]=]
  [=[CalcDataFuzz.DamagedOldVehicleImagesFailWithTheirMessage]=]
  [=[ReportWindowsX11.TrajectoryWindowFromAddNewPlaysFromTheToolbarAndCloses]=]
  [=[scale1.5.ReportWindowsX11.TrajectoryWindowFromAddNewPlaysFromTheToolbarAndCloses]=]
  [=[ViewerTest.IdleViewStopsDrawingAndAMoveIsReportedOnce]=]
  [=[SceneFuzzTest.MutatedSceneFilesImportOrFail]=]
  [=[EnvironmentKitsFuzzTest.DamagedScenesOfEnvironmentsSkiesMarkersAndSurfaces]=]
  [=[Sketchpipe.ADrawingThatMultipliesItselfWithoutEndFailsInsteadOfFillingMemory]=]
  [=[DatabaseSourceFuzzTest.TheBuilderAnswersEveryDamagedSource]=]
  [=[VideoReaderFuzzTest.DamagedAndTruncatedVideos]=]
  [=[RunPlayTest.PlayPauseReplayContinueResetAndARunToTheEnd]=]
  [=[CaseFileFuzzTest.CaseFilesWithExtremeCountsAndOffsets]=]
  [=[MethodOptionDialogsOnTheXServer.EveryMethodDialogSetsItsOptionsForTheMethod]=]
  [=[VideoCreatorX11.ASavedAndReopenedCaseRestoresTheRowsAndCameras]=]
  [=[ResourcesFuzzTest.UnitsFiles]=]
  PROPERTIES COST 8)
