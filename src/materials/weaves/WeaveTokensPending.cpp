// Until the weave's script steps arrive: choosing and editing weaves record nothing.
#include <string>
void rec_weaving_change(const std::string&, const std::string&) {}
void rec_weaving_draft() {}
