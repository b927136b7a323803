#pragma once
// The content a run plays with: by default the bundled sample content, with an embedded content
// server on 127.0.0.1 for its server tree, so a plain run goes through the whole online start.

#include <iosfwd>
#include <memory>

#include "apps/fieldwork/harness/options.h"
#include "apps/kzvtool/server/content_server.h"

namespace fw::app {

struct OnlineContent {
    std::unique_ptr<kzv::ContentServer> server;  // Running while a tree is served.
};

// Fills in the streaming folder and the served tree the options leave open (only for the game's
// own content: a run with --content plays that content alone), starts the server, and points the
// boot's connectivity check at it. A server that cannot start is reported on `err`; the run then
// goes on without it, as a game whose server is down.
OnlineContent prepareContent(harness::RunOptions& options, std::ostream& err);

}  // namespace fw::app
