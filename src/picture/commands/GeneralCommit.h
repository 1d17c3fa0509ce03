// Convert to Default Layer: the current layer, whatever its kind, becomes an ordinary image layer.
#pragma once

constexpr short kMenuTextGeneralCommit = 284;

// By the current layer's kind: watercolour and liquid ink are committed in an operations frame
// (stop alert 568 when that fails), a shape converted, a plug-in layer committed, a reference
// layer made ordinary, a text turned into layers; a group and a plain image layer stay as they are.
void general_commit();
