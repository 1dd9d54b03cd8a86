/*
 * Binds the window script's commands, c_stop through c_set, to the CommandFlags members that carry
 * them out, each with this object as its target.
 */
#include "window/window_commands.h"

// The interpreter holds this pointer, so the object must outlive the commands. Registration has to
// come before the window script that calls them is run.
void CommandFlags::registerCommands(Tcl_Interp* interp)
{
    bindCommand<CommandFlags, &CommandFlags::stop>(interp, "c_stop", this);
    bindCommand<CommandFlags, &CommandFlags::cont>(interp, "c_continue", this);
    bindCommand<CommandFlags, &CommandFlags::exit>(interp, "c_exit", this);
    bindCommand<CommandFlags, &CommandFlags::next>(interp, "c_next", this);
    bindCommand<CommandFlags, &CommandFlags::print>(interp, "c_print", this);
    bindCommand<CommandFlags, &CommandFlags::config>(interp, "c_config", this);
    bindCommand<CommandFlags, &CommandFlags::compete>(interp, "c_compete", this);
    bindCommand<CommandFlags, &CommandFlags::bestindi>(interp, "c_print_bestindi", this);
    bindCommand<CommandFlags, &CommandFlags::selectStrat>(interp, "c_select", this);
    bindCommand<CommandFlags, &CommandFlags::setStrat>(interp, "c_set", this);
}
