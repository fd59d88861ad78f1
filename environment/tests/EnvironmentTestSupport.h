#pragma once
// The shipped language table and a configuration of defaults as the process's own while a test
// runs, and a QApplication for the dialog tests.
#include "foundation/Configuration.h"
#include "foundation/Resources.h"
#include "foundation/tests/ShippedLanguage.h"

#include <string>
#include <vector>

using ShippedEnvironmentLanguage = testsupport::ShippedLanguage;
