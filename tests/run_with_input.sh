#!/bin/sh
# run_with_input.sh INPUT COMMAND...: runs COMMAND with INPUT (printf
# escapes allowed) as its standard input and ends with its exit code.
input=$1
shift
printf "$input" | "$@"
