#include <vcl/Announce.h>

namespace vcl {

void Announce(const std::string&) {}

} // namespace vcl
