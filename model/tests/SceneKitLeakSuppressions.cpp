// The scene-graph kit never frees a global field, even once it is renamed away; the overlay
// fields of these tests are such fields. The leak checker is told to pass over them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:SoSFInt32::createInstance\n"
           "leak:SoGlobalField::SoGlobalField\n"
           "leak:SoDB::createGlobalField\n";
}
