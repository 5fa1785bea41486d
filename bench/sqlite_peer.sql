-- The same job as "brevantor compute" with the standard scheme, done by the
-- sqlite3 shell: import the statement, then derive the six statement-line
-- fields in SQL. Run with the statement path in the shell's .import below.
CREATE TABLE statement(F0 TEXT, F1 TEXT, F2 TEXT, F3 TEXT, F4 TEXT, F5 TEXT, F6 TEXT);
