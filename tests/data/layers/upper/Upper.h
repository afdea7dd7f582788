/*
 * Declares Upper, an int function that takes no arguments.
 */
#pragma once

int Upper();
