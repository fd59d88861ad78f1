// Default options of the leak checker in sanitized programs; LSAN_OPTIONS still overrides.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" VELDRA_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
