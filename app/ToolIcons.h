#pragma once
// The 16 x 16 pictures of the main toolbar's buttons, drawn by the program itself.
#include <QIcon>

QIcon toolIcon(int command);
