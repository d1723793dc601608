// Keeps the manager's widget library non-empty while its windows are being written.
namespace orb { int uiManagerLinked = 1; }
