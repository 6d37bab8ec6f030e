// The runner window over everything registered.
#pragma once

namespace dunit::GUITestRunner {
// Opens the runner window over everything registered, modally, with the
// program's icon; returns when the user has closed it.
void RunRegisteredTests();
} // namespace dunit::GUITestRunner
