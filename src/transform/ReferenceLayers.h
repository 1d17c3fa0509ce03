// What the layer tree asks of transforms.
#pragma once

class cruiser;

// True when the item is a group whose members are all image layers (groups of them included).
bool is_group_of_all_real_pictures(cruiser* item);
