#pragma once
// The network copy of stCopyExternals: each external program's media are copied disk by
// disk into the network installation, so that workstations run the programs from
// there, and every folder and file copied is noted in the clean-up record.
namespace setup {

class TSetupEngine;

// Copies the media of every program of ExternalProgList; a disk or a file the user (or
// a silent run) gives up ends that program's copy and counts against the run.
void CopyExternalsToNetwork(TSetupEngine& engine);

}  // namespace setup
