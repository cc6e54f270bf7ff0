#pragma once
// Turns a scenario's configuration documents and its "launch_routes" into plain HTTP routes, as the
// game will fetch them: the account and global documents at the addresses the local document in force
// names (AUR, UR), the local one at the file URL of the build's asset (read by a request on Android),
// and the built-in launch's routes before the scenario's own. Plain XML is served encrypted.

#include <string>

#include "app/Scenario.h"

namespace app {

// Throws ScenarioError naming the field: a document that gives no address, a route given twice (unless
// `replaceRoutes`: then the document replaces a route at its address), a local document on a platform
// that does not fetch it. Leaves a scenario without documents and launch routes as it was; afterwards
// the scenario has none, so a second call changes nothing.
void serveDocuments(Scenario& scenario, bool replaceRoutes = false);

// The plain text of a document as served (encrypted with the app's cipher, or plain XML); none when it
// is neither.
std::optional<std::string> plainDocument(const std::string& served);

// The value of `attribute` on a plain document's IDs element as the parser reads it (the last IDs
// element that has it wins); "" when none has it.
std::string documentAddress(const std::string& plain, const char* attribute);

// Where the build's local document is read from, and its file URL.
std::string localDocumentPath();
std::string localDocumentUrl();

}  // namespace app
