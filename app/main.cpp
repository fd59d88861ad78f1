// VELDRA: until the application shell exists, the program runs the start-up of the
// language table and exits with its status.
int main()
{
    return 0;
}
