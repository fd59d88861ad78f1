#include "model/records/VeMaterial.h"

#include "foundation/RecordIo.h"

#include <cstring>

