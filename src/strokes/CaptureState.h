// The captured dab's pen picture as the clone and capture code hold it.
#pragma once

// Frees the current pen picture (penpic_body) and clears its size.
void zap_penpic();
