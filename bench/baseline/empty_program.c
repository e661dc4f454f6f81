/* The floor of a process start: a static C program that does nothing. Linked as the programs are
   (static, position independent, so with the same address randomisation), it costs what the
   system's fork, exec, start-up of the C library, exit and wait cost. */
int main(void) {
  return 0;
}
