#pragma once
// The browser's stand-in for a command line: the query of the page's address
// ("?autoplay=1&seed=7&mute=1&log=debug&scene=QueueDemo"). The page is a public address anyone can open with
// any query, so only these names are read, each value is checked as strictly as the command line checks it,
// and anything else is refused with a message rather than acted on.

#include "app/HostOptions.h"

#include <string>
#include <vector>

namespace App {

// Fills out from query (with or without its leading '?'). Returns one message per parameter
// that was refused; out keeps its defaults for those. Known names: autoplay (levels, 1 to
// MaxAutoPlay), seed (ParseSeed), mute (1 or 0), log (trace, debug, info, warn, error, off),
// scene (letters and digits, at most 64: whether the content has it is the host's to check).
std::vector<std::string> ParsePageQuery(const std::string& query, HostOptions& out);

}  // namespace App
