#pragma once
// Brings the vehicle body meshes into the program (the events' and the Video Creator's crushed
// bodies) with the program's progress window shown while a body is tessellated, and the
// damage-profiles window (installed with the view's result-window makers).
void installDamageLayer();
// Back to the plain body meshes, without a progress window or the damage-profiles window.
void removeDamageLayer();
