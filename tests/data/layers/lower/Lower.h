/*
 * Declares Lower, an int function without arguments that Ui.cpp calls.
 */
#pragma once

int Lower();
